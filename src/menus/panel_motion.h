#pragma once
// How the round's panels and icons come and go: a result panel grows in with a bounce, and a
// notice icon shows at full opacity and fades out, deactivating itself when the fade ends.
// Durations are seconds of scaled time; the tweens belong to the tween module.
namespace fb {

class Entity;

// Scales `panel` to full size over `seconds`, bouncing at the end.
void ScalePanelIn(Entity& panel, float seconds);
// Shows `icon` and fades it out over `seconds`; nothing while it is still fading (or null).
void FlashAndFadeIcon(Entity* icon, float seconds);

}  // namespace fb
