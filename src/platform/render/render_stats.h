#pragma once
// What the renderer did in the last frame, summed over every camera. Read by the debug GUI,
// the benchmark and tests; reset at the start of each rendering phase.
namespace fb {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;        // meshes and sprites drawn (several to a call)
  int triangles = 0;
  int cameras = 0;          // cameras that drew
  int particles = 0;        // live particles drawn
  float renderScale = 1;    // of the screen's size the cameras drew at
  int samples = 0;          // per pixel when the scene was multisampled, else 0
  bool filtered = false;    // the scene's edges were smoothed by the filter instead
};

}  // namespace fb
