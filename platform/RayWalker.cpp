/*
 * Tests a ray against the objects the broadphase proposes. The constructor fills the base class
 * fields that Bullet's tree walk reads, then process runs for each candidate and picks a test by
 * shape type. Box and Ball work out a fraction of the way from start to end and pass it through
 * Report, while rayTestSingle feeds the same RayCallback directly. The closest fraction held there
 * is shared, so a near hit shortens the search for later candidates.
 */
#include "platform/RayWalker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

RayWalker::RayWalker(const btVector3& from_, const btVector3& to_, RayCallback& result_)
    : from(from_), to(to_), result(result_) {
    btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to an axis would divide by zero, so a huge number stands in for the
        // inverse.
        m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // With a unit direction this dot product is the ray's length in world units.
    m_lambda_max = direction.dot(to - from);
}

bool RayWalker::process(const btBroadphaseProxy* proxy) {
    // Nothing can be nearer than fraction 0, so remaining candidates need no test.
    if (result.m_closestHitFraction == 0) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            Box(*o, static_cast<const btBoxShape&>(*shape));
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            Ball(*o, static_cast<const btSphereShape&>(*shape));
            break;
        default:
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), o, shape,
                                            o->getWorldTransform(), result);
    }
    return true;
}

void RayWalker::Report(const btCollisionObject& o, const btVector3& normal, btScalar fraction) {
    // A ray that starts inside a shape does not see it, as a camera inside a volume
    // still sees what lies beyond.
    if (fraction < 0 || fraction >= result.m_closestHitFraction) return;
    btCollisionWorld::LocalRayResult hit(&o, nullptr, normal, fraction);
    result.addSingleResult(hit, true);
}

// Clips the ray against three pairs of faces in the box's own space; fractions are the same there
// as in the world. With half size 1, a ray along z from -5 to 5 enters at (-1 + 5) / 10 = 0.4 and
// leaves at 0.6.
void RayWalker::Box(const btCollisionObject& o, const btBoxShape& box) {
    const btTransform& t = o.getWorldTransform();
    btVector3 half = box.getHalfExtentsWithMargin();
    btVector3 a = t.invXform(from), d = t.invXform(to) - a;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces either misses the box or is not limited by them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return;
            continue;
        }
        btScalar t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        leave = std::min(leave, t2);
    }
    // No axis means the ray has no length; a negative entry means it starts inside or past the
    // box.
    if (axis < 0 || enter > leave || enter < 0) return;
    btVector3 normal(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1 : 1;
    Report(o, t.getBasis() * normal, enter);
}

// Solves for where the ray is one radius from the centre and takes the smaller root, the entry.
// Starting 5 away with radius 1 and a ray of length 10 through the centre: qa = 100, qb = -100, qc
// = 24, disc = 400, fraction = 80 / 200 = 0.4. A ball behind the start gives a negative fraction,
// which Report drops.
void RayWalker::Ball(const btCollisionObject& o, const btSphereShape& ball) {
    btVector3 c = o.getWorldTransform().getOrigin();
    btScalar r = ball.getRadius();
    btVector3 f = from - c, d = to - from;
    btScalar qa = d.dot(d), qb = 2 * f.dot(d), qc = f.dot(f) - r * r;
    if (qc < 0) return;  // starts inside
    btScalar disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return;
    btScalar fraction = (-qb - std::sqrt(disc)) / (2 * qa);
    btVector3 point = from + d * fraction;
    Report(o, (point - c).normalized(), fraction);
}

}  // namespace platform
