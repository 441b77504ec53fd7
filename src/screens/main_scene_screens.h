#pragma once
// The main scene's screens, built once its controller and sound player exist: the debug panel
// and the keys' and stick's swipes (which sit on no screen but act over them all), the menus with
// the swipe-to-attack prompt, the swipe preview (its figure, camera and stamina bar), the
// no-connection icons, the in-round overlay and the result panels, each handed to the
// controller. The set-up passes it to BuildMainScene, and installs the engine modules the
// screens stand on (the retained UI and the tweens that move it) with InstallScreenModules.
namespace fb {

class AudioPlayer;
class Engine;
class GameController;

void BuildMainSceneScreens(Engine& engine, GameController& gc, AudioPlayer& audio);

void InstallScreenModules(Engine& engine);

}  // namespace fb
