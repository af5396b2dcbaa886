#include "api/api.hpp"

namespace narvel::api {

void register_sound(lua_State*) {}

} // namespace narvel::api
