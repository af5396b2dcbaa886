// The host's theme: named display variables, every value a text.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace narvel {

class ThemeVars {
public:
    ThemeVars();

    std::optional<std::string> get(const std::string& name) const;
    void set(const std::string& name, const std::string& value);
    const std::string& name() const { return name_; }
    const std::map<std::string, std::string>& all() const { return vars_; }

private:
    std::string name_ = "default";
    std::map<std::string, std::string> vars_;
};

} // namespace narvel
