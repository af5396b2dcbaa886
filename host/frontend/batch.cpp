// The batch front-end: stdin is not a terminal and --json is off. The same
// session as the JSON driver, with answers rendered as plain text.
#include "frontend/frontend.hpp"

#include <iostream>

namespace narvel {

namespace {

void show(const Answer& answer)
{
    if (answer.text.is_string())
        std::cout << answer.text.get<std::string>();
    std::cout << std::flush;
    if (!answer.errors.empty())
        std::cerr << "error: " << answer.error_text() << std::endl;
}

int run_batch(FrontendContext& ctx)
{
    show(ctx.session.start());
    std::string line;
    while (std::getline(std::cin, line))
        show(ctx.session.command(line));
    return 0;
}

const FrontendRegistration registration("batch", run_batch);

} // namespace

} // namespace narvel
