// The vehicle page's handler. The chosen truck (carIndex, 0-based) and each truck's chosen paint
// scheme (Tex1_Index for truck 0 … Tex10_Index for truck 9) live in memory for the whole run.
#pragma once

#include "platform/runtime/ProcessStatic.h"

namespace dh {

class CarSelectionHandler {
public:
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
