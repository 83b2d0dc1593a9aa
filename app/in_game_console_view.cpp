/*
 * Adds a paint callback to the renderer on construction and removes it on destruction. Each
 * paint() reads the input state from console_ and the output from commands_ afresh and changes
 * neither. All three are held by reference and must outlive the view.
 */
#include "app/in_game_console_view.h"

#include <algorithm>

#include "app/console.h"
#include "app/in_game_console.h"
#include "engine/render/renderer.h"

namespace app {

namespace {
constexpr float kLineHeight = 20;
constexpr float kMargin = 8;
constexpr int kVisibleLines = 16;
}  // namespace

InGameConsoleView::InGameConsoleView(engine::Renderer& renderer, const InGameConsole& console,
                                     const Console& commands)
    : renderer_(renderer), console_(console), commands_(commands) {
    painter_ = renderer_.addPainter([this](engine::DrawList2D& out) { paint(out); });
}

InGameConsoleView::~InGameConsoleView() {
    renderer_.removePainter(painter_);
}

void InGameConsoleView::paint(engine::DrawList2D& out) const {
    if (!console_.isOpen()) return;
    const float width = static_cast<float>(renderer_.width());
    // One row more than the output needs, for the input line: 16 + 20 * 17 = 356.
    const float bandHeight = kMargin * 2 + kLineHeight * (kVisibleLines + 1);
    out.addRect({0, 0, width, bandHeight}, engine::Color{0.05f, 0.06f, 0.08f, 0.85f});

    const engine::TextStyle style{kLineHeight * 0.8f, engine::TextAlign::TopLeft, false};
    const auto& lines = commands_.output();
    // The newest line sits just above the input line; scrolling walks back through older ones.
    const size_t scroll = std::min(console_.scrollOffset(), lines.size());
    // Both subtractions are unsigned, so each is kept from going below zero. With 40 lines and a
    // scroll of 5, end is 35 and begin 19.
    const size_t end = lines.size() - scroll;
    const size_t begin = end > static_cast<size_t>(kVisibleLines) ? end - kVisibleLines : 0;
    // Short output is pushed down to meet the input line: 3 lines start at 8 + 20 * 13 = 268, and
    // the input line stays at 328.
    float y = kMargin + kLineHeight * static_cast<float>(kVisibleLines - (end - begin));
    for (size_t i = begin; i < end; ++i, y += kLineHeight)
        out.addText({kMargin, y, width - 2 * kMargin, kLineHeight}, lines[i],
                    engine::Color{0.85f, 0.9f, 0.95f, 1}, style);

    const std::string& line = console_.inputLine();
    const size_t cursor = std::min(console_.cursor(), line.size());
    const std::string input = "> " + line.substr(0, cursor) + "|" + line.substr(cursor);
    out.addText({kMargin, y, width - 2 * kMargin, kLineHeight}, input, engine::Color{1, 0.9f, 0.5f, 1},
                style);
}

}  // namespace app
