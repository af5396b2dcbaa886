#include "api/api.hpp"

namespace narvel::api {

void register_sprites(lua_State*) {}

} // namespace narvel::api
