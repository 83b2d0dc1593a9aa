#pragma once
// A text on the UI, laid out in its object's rectangle. `fontSize` is in reference pixels (see
// rect_layout.h), so text grows with the window like everything else.

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

class Label : public Component {
  public:
    std::string text;
    float fontSize = 24;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::TopLeft;
    // Breaks lines at the rectangle's width; otherwise only at line breaks in the text.
    bool wrap = false;
    // Under the text when not fully clear (see TextStyle).
    Color shadow{0, 0, 0, 0};

    static void reflect(TypeBuilder<Label>& t);
};

}  // namespace engine
