#pragma once
// NavPathStatus: how far a route on the navigation mesh gets.

namespace zv {

enum class NavPathStatus {
  Complete = 0,  // it reaches the destination
  Partial = 1,   // it ends at the reachable point nearest to the destination
  Invalid = 2,   // there is no route (an end off the mesh, no mesh, nothing computed yet)
};

}  // namespace zv
