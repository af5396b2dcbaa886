#include "engine/history.hpp"

#include <algorithm>

namespace narvel {

namespace {

// An answer that is the whole new screen: a step, the start, a load.
bool whole_screen(const Answer& answer)
{
    return answer.flag.is_boolean() && answer.flag.get<bool>() && answer.text.is_string();
}

// The game forbids steps back where it forbids saving.
bool allowed(Session& session)
{
    CallResult r = session.query("isEnableSave", {});
    if (r.error)
        return false;
    json v = r.value(0);
    return !(v.is_boolean() && !v.get<bool>());
}

json link_keys(Session& session)
{
    CallResult r = session.query("link_keys", {});
    return !r.error && r.value(0).is_array() ? r.value(0) : json(nullptr);
}

Answer refused(const std::string& why)
{
    Answer answer;
    answer.errors.push_back(why);
    return answer;
}

} // namespace

std::optional<std::string> History::state_text(Session& session, std::string& why)
{
    CallResult r = session.query("save_text", {});
    if (r.error) {
        why = *r.error;
        return std::nullopt;
    }
    if (!r.value(0).is_string()) {
        why = "the runtime cannot keep the game's state in memory";
        return std::nullopt;
    }
    return r.value(0).get<std::string>();
}

std::optional<std::string> History::load_state(Session& session, const std::string& text, const char* name)
{
    CallResult r = session.query("load_text", {text, name});
    if (r.error)
        return r.error;
    if (r.values.empty())
        return std::string("the runtime cannot load a state kept in memory");
    return std::nullopt;
}

void History::clear()
{
    entries_.clear();
    bytes_ = 0;
}

size_t History::size_of(const Entry& entry)
{
    size_t size = entry.state.size() + entry.links.dump().size() + entry.screen.status.dump().size();
    if (entry.screen.text.is_string())
        size += entry.screen.text.get_ref<const std::string&>().size();
    return size;
}

History::Entry History::make_entry(Session& session, std::string state, const Answer& answer)
{
    Entry entry{std::move(state), answer, link_keys(session)};
    // What the screen asked for once (a sound, a menu, a save) is not asked
    // again when it is shown again; errors and warnings were told.
    entry.screen.errors.clear();
    entry.screen.warnings.clear();
    entry.screen.sound_heard.clear();
    entry.size = size_of(entry);
    return entry;
}

void History::started(Session& session, const Answer& answer)
{
    clear();
    if (limits_.steps == 0 || !answer.errors.empty() || !allowed(session))
        return;
    std::string why;
    if (auto text = state_text(session, why))
        push(make_entry(session, std::move(*text), answer));
}

void History::reloaded(Session& session, const Answer& answer)
{
    if (limits_.steps == 0)
        return;
    std::string why;
    auto text = state_text(session, why);
    if (!text) {
        clear();
        return;
    }
    if (!entries_.empty()) {
        bytes_ -= entries_.back().size;
        entries_.pop_back();
    }
    push(make_entry(session, std::move(*text), answer));
}

void History::stepped(Session& session, const Answer& answer) { record(session, answer, false); }

void History::ticked(Session& session, const Answer& answer) { record(session, answer, true); }

void History::record(Session& session, const Answer& answer, bool joins_last)
{
    if (!answer.ran() || entries_.empty() || !allowed(session))
        return;
    std::string why;
    auto text = state_text(session, why);
    if (!text)
        return; // the state cannot be kept now; the steps before stay
    Entry& last = entries_.back();
    bool whole = whole_screen(answer);
    if (*text == last.state) {
        if (whole) {
            bytes_ -= last.size;
            last = make_entry(session, std::move(*text), answer);
            bytes_ += last.size;
        }
        return;
    }
    // Only a step makes a new place to come back to; what anything else
    // changed (a refused walk moves the runtime's own marks, a timer counts)
    // joins the step it follows.
    Entry entry = make_entry(session, std::move(*text), whole ? answer : last.screen);
    if (joins_last || !whole) {
        bytes_ -= last.size;
        entries_.pop_back();
    }
    push(std::move(entry));
}

void History::push(Entry entry)
{
    bytes_ += entry.size;
    entries_.push_back(std::move(entry));
    trim();
}

// The current state always stays: it is where the next step back starts.
void History::trim()
{
    while (entries_.size() > 1 && (entries_.size() - 1 > limits_.steps || bytes_ > limits_.bytes)) {
        bytes_ -= entries_.front().size;
        entries_.pop_front();
    }
}

Answer History::undo(Session& session, long long steps)
{
    if (steps < 1)
        return refused("a number of steps to take back is 1 or more");
    if (this->steps() == 0)
        return refused("There is no step to take back.");
    if (!allowed(session))
        return refused("The game does not allow taking steps back here.");
    size_t back = static_cast<size_t>(std::min<long long>(steps, static_cast<long long>(this->steps())));
    const Entry& target = entries_[entries_.size() - 1 - back];
    // A load that fails goes back to the running game by starting it anew,
    // which empties the link numbers of the screen the player still sees.
    json shown_links = link_keys(session);
    if (auto error = load_state(session, target.state, "=(step back)")) {
        if (shown_links.is_array())
            session.query("relink", {shown_links});
        return refused(*error);
    }
    if (target.links.is_array())
        session.query("relink", {target.links});
    Answer shown = target.screen;
    shown.status = json::object();
    session.ask_status(shown);
    shown.undone = static_cast<int>(back);
    for (size_t i = 0; i < back; ++i) {
        bytes_ -= entries_.back().size;
        entries_.pop_back();
    }
    return shown;
}

} // namespace narvel
