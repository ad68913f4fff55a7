#pragma once
// ClipBehaviour: one clip's values while a cut-scene plays. The director makes one per clip when
// it builds its graph (copying the clip's template) and hands them to the track's mixer, frame by
// frame, with the clip's weight. A kind's behaviour is a plain class of fields derived from this.

namespace zv {

class ClipBehaviour {
 public:
  virtual ~ClipBehaviour() = default;
  // The graph starts (the director starts playing or is evaluated for the first time).
  virtual void OnGraphStart() {}
  // The graph stops, before it is destroyed.
  virtual void OnGraphStop() {}
};

}  // namespace zv
