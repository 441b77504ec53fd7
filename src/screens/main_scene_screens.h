#pragma once
// The main scene's screens, built once its controller and sound player exist: the menus with
// the swipe-to-attack prompt, the swipe preview (its figure, camera and stamina bar), the
// no-connection icons, the in-round overlay and the result panels, each handed to the
// controller. The set-up passes it to BuildMainScene.
namespace fb {

class AudioPlayer;
class Engine;
class GameController;

void BuildMainSceneScreens(Engine& engine, GameController& gc, AudioPlayer& audio);

}  // namespace fb
