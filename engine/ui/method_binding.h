#pragma once
// A call to a registered method written as text, as UI buttons hold them in scene files:
//   "PATH:Type.Method"        the component of type Type on the object at PATH
//   "PATH:Type.Method(ARG)"   the same with one argument, read as the method's parameter type
//   "Type.Method(ARG)"        a static target (the clock, the application, ...)
// The target is looked up when the call is made, so it may come and go.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Scene;

class MethodBinding {
  public:
    // False with the reason in `error` when the text is not of the forms above.
    static bool parse(std::string_view text, MethodBinding& out, std::string& error);

    // Finds the target in `scene` and calls the method; false with the reason in `error`.
    bool invoke(Scene& scene, std::string& error) const;

    const std::string& path() const { return path_; }
    const std::string& typeName() const { return type_; }
    const std::string& method() const { return method_; }
    const std::optional<std::string>& argument() const { return argument_; }

  private:
    std::string path_;  // empty: a static target
    std::string type_;
    std::string method_;
    std::optional<std::string> argument_;
};

}  // namespace engine
