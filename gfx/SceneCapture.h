// What the path calls hand to the rotation preview's recorder while a
// capture is set: world points in path order and a stroke or fill per path.
#pragma once

class SceneCapture {
 public:
  virtual ~SceneCapture() = default;
  virtual void MoveTo(double x, double y, double z) = 0;
  virtual void LineTo(double x, double y, double z) = 0;
  virtual void NewPath() = 0;
  virtual void ClosePath() = 0;
  virtual void Stroke() = 0;
  virtual void Fill() = 0;
  // A data symbol at a world point, drawn when the capture is played.
  virtual void Symbol(double x, double y, double z, int kind, int shape, int font, int size) = 0;
};

inline void SceneCaptureMoveTo(double x, double y, double z, SceneCapture* c) { c->MoveTo(x, y, z); }
inline void SceneCaptureLineTo(double x, double y, double z, SceneCapture* c) { c->LineTo(x, y, z); }
inline void SceneCaptureNewPath(SceneCapture* c) { c->NewPath(); }
inline void SceneCaptureClosePath(SceneCapture* c) { c->ClosePath(); }
inline void SceneCaptureStroke(SceneCapture* c) { c->Stroke(); }
inline void SceneCaptureFill(SceneCapture* c) { c->Fill(); }
inline void SceneCaptureSymbol(SceneCapture* c, double x, double y, double z, int kind, int shape, int font, int size) {
  c->Symbol(x, y, z, kind, shape, font, size);
}
