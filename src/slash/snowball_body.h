#pragma once
// What the slash volume's cutting queue needs of a snowball: that the entity still is one, and
// its rigid body, whose velocity the pieces take. SnowballController implements it; the slash
// volume sits below the spawners and knows snowballs only through this.
namespace fb {

class RigidBody;

class SnowballBody {
 public:
  virtual ~SnowballBody() = default;
  // The snowball's own rigid body (null before its first frame).
  virtual RigidBody* Body() const = 0;
};

}  // namespace fb
