#pragma once
// How high a shelf row sits on its fixture; customers pick the matching reach animation.
namespace shopfloor {

enum class ShelfPosition : int { ShelfLevel1 = 0, ShelfLevel2, ShelfLevel3, ShelfLevel4 };

}  // namespace shopfloor
