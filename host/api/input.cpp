#include "api/api.hpp"

namespace narvel::api {

void register_input(lua_State*) {}

} // namespace narvel::api
