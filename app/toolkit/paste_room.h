// How much of a paste can land.
#pragma once

namespace vektoria {

// The columns and rows a paste can fill from its first cell on.
struct PasteRoom {
    int cols = 10;
    int rows = 10;
};

}  // namespace vektoria
