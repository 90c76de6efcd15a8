// The plain records read from scene and model files. They hold values only; the readers fill
// them and the scene object or a model instance turns them into engine objects.
#pragma once

#include "Tarn/TarnObjectTypes.h"
#include "Tarn/TarnSceneTypes.h"
