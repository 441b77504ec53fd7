#pragma once
// The idle mode's snowball as a template: tagged ENEMY_SLICEABLE_PART_TAG on the sliceable
// layer, a sphere body and collider (radius 0.45 units), a cuttable icosphere, a flat shadow
// that its SnowballController keeps on the floor. The world hands it to the idle spawner.
#include "platform/core/entity_template.h"

namespace fb {

TemplateRef MakeSnowballTemplate();

}  // namespace fb
