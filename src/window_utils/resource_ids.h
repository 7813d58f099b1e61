// The program's numbered resources and where the Qt resource system keeps
// them inside the executable.
#pragma once

#include <cstdint>

constexpr uint32_t TickWaveResource = 8000;
constexpr uint32_t BackgroundTileResource = 8001;

// The Qt resource path of a numbered resource, or nullptr for an unknown id.
const char* ResourcePath(uint32_t id);
