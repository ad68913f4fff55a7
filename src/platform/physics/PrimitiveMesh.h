#pragma once
// The primitive meshes moved to platform/geometry/, shared by physics, navigation and drawing.
// This header only keeps the desktop renderer's include working until that include moves too.

#include "platform/geometry/PrimitiveMesh.h"
