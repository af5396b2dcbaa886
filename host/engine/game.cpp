#include "engine/game.hpp"

#include "core/input_devices.hpp"

namespace narvel {

const char* main_file_name(Generation generation) { return files_of(generation).main_file; }

void Game::World::drop()
{
    session.reset();
    engine.reset();
    context.reset();
}

Game::Game(PlayerContext& player, Generation generation, std::string main_file)
    : player_(player)
    , generation_(generation)
    , main_file_(std::move(main_file))
    , history_(HistoryLimits{player.settings.undo_steps})
{
    World first = make_world(nullptr);
    take_over(first);
}

Game::~Game() { world_.drop(); }

Game::World Game::make_world(const InputDevices* before)
{
    World world;
    world.context = std::make_unique<WorldContext>();
    if (before)
        world.context->take_pointer(*before);
    world.engine = std::make_unique<Engine>(player_, *world.context);
    world.session = std::make_unique<Session>(*world.engine, generation_, main_file_);
    return world;
}

void Game::take_over(World& world)
{
    if (world_.session)
        world_.session->keep_history(nullptr);
    world_.drop();
    world_ = std::move(world);
    world_.session->keep_history(&history_);
}

Answer Game::restart()
{
    std::vector<std::string> old_errors = session().finish();
    // The old world goes first, so nothing of it outlives the restart; only
    // where the pointer is stays the player's.
    const InputDevices pointer = world().devices();
    world_.session->keep_history(nullptr);
    world_.drop();
    World fresh = make_world(&pointer);
    take_over(fresh);
    Answer answer = session().start();
    answer.errors.insert(answer.errors.begin(), old_errors.begin(), old_errors.end());
    return answer;
}

namespace {

Answer not_reloaded(const std::string& why)
{
    Answer answer;
    answer.errors.push_back("the game was not reloaded: " + why);
    return answer;
}

} // namespace

Answer Game::reload()
{
    std::string why;
    auto state = History::state_text(session(), why);
    if (!state)
        return not_reloaded("its state cannot be kept: " + why);
    // The new world has a part of the host of its own, so the running one
    // keeps everything of its own whatever becomes of the new one.
    World fresh = make_world(&world().devices());
    Answer first = fresh.session->start();
    std::optional<std::string> error;
    if (!first.errors.empty())
        error = first.error_text();
    else
        error = History::load_state(*fresh.session, *state, "=(reloaded game)");
    Answer answer;
    if (!error) {
        answer = fresh.session->command("look");
        if (!answer.errors.empty())
            error = answer.error_text();
    }
    if (error) {
        fresh.drop();
        return not_reloaded(*error);
    }
    // The old world is dropped without its done hooks: they belong to a
    // world that no longer plays.
    take_over(fresh);
    history_.reloaded(session(), answer);
    return answer;
}

} // namespace narvel
