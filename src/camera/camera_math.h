#pragma once
// The camera rig's arithmetic, kept apart from the component so its numbers can be checked
// directly.
#include <glm/glm.hpp>

namespace fb {

// The start field of view for a screen: it grows with the height-to-width ratio (21 degrees
// at 21:9 portrait) and never drops under 15 degrees; windows between 3:4 and 16:9 see at least
// the width a 16:9 window does (up to 18 degrees), so the fighters leave the menus room.
float StartFieldOfView(float widthPx, float heightPx);

// Height of the view at `distance` for a vertical field of view in degrees.
float FrustumHeightAtDistance(float distance, float fieldOfViewDegrees);
// The vertical field of view in degrees that shows `height` at `distance`.
float FOVForHeightAndDistance(float height, float distance);

// One critically damped smoothing step towards `target` (no speed limit); `velocity` carries
// the state between steps and is zeroed when the step would overshoot.
glm::vec3 SmoothDampStep(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime);

// The camera position a trigger exit selects: leaving trigger `index` forward (velocity z > 0)
// selects its own position, backward its predecessor's; -1 at the ends of the list.
int CameraPositionIndexOnExit(int index, int count, float velocityZ);

}  // namespace fb
