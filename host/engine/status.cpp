/*
 * Shapes the runtime's query answers into the one JSON object that front-ends read. shape_status
 * finds each query's values by name and passes them to a small shaper; an answer that is absent,
 * null or false becomes null, so the object has the same keys whatever the game gave. The timer
 * alone comes from the host and not from a query.
 */
#include "engine/status.hpp"

#include "engine/session.hpp"

#include <string_view>

namespace narvel {

namespace {

// Lua's idea of truth: 0 and an empty string count as given.
bool truthy(const json& v) { return !v.is_null() && !(v.is_boolean() && !v.get<bool>()); }

json first_or_null(const std::vector<json>& values)
{
    if (values.empty() || !truthy(values[0]))
        return nullptr;
    return values[0];
}

json at(const std::vector<json>& values, size_t i) { return i < values.size() ? values[i] : json(nullptr); }

// Fading: null, or the strength (true when the game gives none).
json shape_fading(const std::vector<json>& v)
{
    if (!truthy(at(v, 0)))
        return nullptr;
    // [true, 8] gives 8, while [true] alone gives true.
    return at(v, 1).is_number() ? at(v, 1) : json(true);
}

json shape_music(const std::vector<json>& music, const std::vector<json>& fading)
{
    if (!truthy(at(music, 0)))
        return nullptr;
    return json{{"name", at(music, 0)}, {"loop", at(music, 1)}, {"fadeout", at(fading, 0)}, {"fadein", at(fading, 1)}};
}

json shape_sound(const std::vector<json>& v)
{
    if (!truthy(at(v, 0)))
        return nullptr;
    return json{{"sound", at(v, 0)}, {"channel", at(v, 1)}, {"loop", at(v, 2)}};
}

json shape_autosave(const std::vector<json>& v)
{
    if (!truthy(at(v, 0)))
        return nullptr;
    // A null slot still makes an object, which requests_of reads as a request for the autosave
    // slot.
    return json{{"slot", at(v, 1)}};
}

} // namespace

const std::vector<std::string>& status_fields()
{
    // These names must stay in step with the keys shape_status sets.
    static const std::vector<std::string> fields = {"title", "ways", "inv",     "picture",  "fading", "music",
                                                    "sound", "menu", "restart", "autosave", "timer"};
    return fields;
}

json shape_status(const std::vector<QueryResult>& queries, long long timer_interval)
{
    // The values of the last answer of that name (none when not asked).
    auto raw = [&queries](std::string_view name) -> const std::vector<json>& {
        // Static, because the lambda returns a reference that must outlive the call.
        static const std::vector<json> none;
        for (auto it = queries.rbegin(); it != queries.rend(); ++it)
            if (it->name == name)
                return it->values;
        return none;
    };

    json status = json::object();
    status["title"] = first_or_null(raw("title"));
    status["ways"] = first_or_null(raw("ways"));
    status["inv"] = first_or_null(raw("inv"));
    status["picture"] = first_or_null(raw("picture"));
    status["fading"] = shape_fading(raw("fading"));
    status["music"] = shape_music(raw("music"), raw("music_fading"));
    status["sound"] = shape_sound(raw("sound"));
    status["menu"] = first_or_null(raw("menu"));
    // Never false: a restart not asked for is null, like the other fields.
    status["restart"] = truthy(at(raw("restart"), 0)) ? json(true) : json(nullptr);
    status["autosave"] = shape_autosave(raw("autosave"));
    status["timer"] = timer_interval > 0 ? json(timer_interval) : json(nullptr);
    return status;
}

} // namespace narvel
