// What the player chose in the front end for the coming level: the level (1-based), the truck
// (0-based) and each truck's paint scheme. They live in memory for the whole run (a restart puts
// them back) and are read by the level; the front-end pages show them under their own names
// (LevelSelectionHandler::LevelToLoad, CarSelectionHandler::carIndex, Tex1_Index …), which refer
// to these.
#pragma once

#include "platform/runtime/ProcessStatic.h"

namespace dh {

struct Selection {
    static inline ProcessStatic<int> LevelToLoad{1};
    static inline ProcessStatic<int> carIndex{0};
    static inline ProcessStatic<int> Tex1_Index{0};
    static inline ProcessStatic<int> Tex2_Index{0};
    static inline ProcessStatic<int> Tex3_Index{0};
    static inline ProcessStatic<int> Tex4_Index{0};
    static inline ProcessStatic<int> Tex5_Index{0};
    static inline ProcessStatic<int> Tex6_Index{0};
    static inline ProcessStatic<int> Tex7_Index{0};
    static inline ProcessStatic<int> Tex8_Index{0};
    static inline ProcessStatic<int> Tex9_Index{0};
    static inline ProcessStatic<int> Tex10_Index{0};

    // The paint index of truck `truck` (0 … 9): Tex1_Index … Tex10_Index; null for any other truck.
    static ProcessStatic<int>* TexIndexOf(int truck) {
        ProcessStatic<int>* all[] = {&Tex1_Index, &Tex2_Index, &Tex3_Index, &Tex4_Index, &Tex5_Index,
                                     &Tex6_Index, &Tex7_Index, &Tex8_Index, &Tex9_Index, &Tex10_Index};
        return truck >= 0 && truck < 10 ? all[truck] : nullptr;
    }
};

}  // namespace dh
