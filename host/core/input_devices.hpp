// Pointer, fingers and the event switches the host keeps for games.
#pragma once

#include <map>
#include <optional>

namespace narvel {

struct Finger {
    double x = 0;
    double y = 0;
    double pressure = 0;
};

class InputDevices {
public:
    double mouse_x = 0;
    double mouse_y = 0;
    bool mouse_shown = true;
    int mouse_filter = 400; // milliseconds between clicks counted as one
    bool wait_use = false;
    bool grab_events = false;
    bool direct = false;

    void finger_down(long long id, Finger f) { fingers_[id] = f; }
    void finger_up(long long id) { fingers_.erase(id); }
    std::optional<Finger> finger(long long id) const
    {
        auto it = fingers_.find(id);
        if (it == fingers_.end())
            return std::nullopt;
        return it->second;
    }

private:
    std::map<long long, Finger> fingers_;
};

} // namespace narvel
