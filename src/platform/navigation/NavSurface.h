#pragma once
// NavSurface: builds its scene's navigation mesh from the static colliders (boxes, spheres,
// capsules, meshes; no rigidbody, not triggers) on objects of its `layers`, for the walker its
// agent values describe.
//
// The mesh is built once the surface is enabled and its scene is in place: before the next
// physics step or route query, whichever comes first (so a level that switches its room on at
// start-up is built with the room). One surface is in use at a time: the one enabled last.
// A mesh that cannot be built (no walkable collider, values out of their limits, a degenerate
// scene) is one logged error naming the surface; every query then answers "no route".

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/navigation/NavBuildSettings.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/LayerMask.h"

namespace zv {

class ReadContext;

class NavSurface : public Behaviour {
 public:
  LayerMask layers{~0u};     // the layers whose colliders are walked on and around
  float agentRadius = 0.5f;  // metres kept clear of walls [Limits: > 0]
  float agentHeight = 2.0f;  // headroom, metres [Limits: > 0]
  float maxSlope = 45.0f;    // steepest walkable ground, degrees [Limits: 0 <= value < 90]
  float stepHeight = 0.4f;   // highest ledge walked over, metres [Limits: >= 0]

  // The walker these values describe.
  [[nodiscard]] NavBuildSettings settings() const;
  // Whether this surface's mesh is built and in use.
  [[nodiscard]] bool isBuilt() const;
  // Walkable polygons of its mesh (0 when not built).
  [[nodiscard]] int polygonCount() const;
  // Builds the mesh again from the colliders as they are now.
  void Rebuild();

  // Values out of their limits and a surface of no layers are content warnings (at run time the
  // build then logs its error).
  void CheckContent(ReadContext& ctx, const std::string& path) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace zv
