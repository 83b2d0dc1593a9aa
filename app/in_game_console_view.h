#pragma once
// Draws the in-game console over the game while it is open: the newest output lines on a dark
// band across the top of the screen, then the input line with its cursor.

namespace engine {
class DrawList2D;
class Renderer;
}  // namespace engine

namespace app {

class InGameConsole;
class Console;

class InGameConsoleView {
  public:
    // Paints through `renderer` every frame until destroyed.
    InGameConsoleView(engine::Renderer& renderer, const InGameConsole& console, const Console& commands);
    ~InGameConsoleView();
    InGameConsoleView(const InGameConsoleView&) = delete;
    InGameConsoleView& operator=(const InGameConsoleView&) = delete;

    void paint(engine::DrawList2D& out) const;

  private:
    engine::Renderer& renderer_;
    const InGameConsole& console_;
    const Console& commands_;
    int painter_;
};

}  // namespace app
