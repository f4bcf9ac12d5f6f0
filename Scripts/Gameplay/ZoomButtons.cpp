/*
 * Connects three buttons to the camera and greys out those that have nothing to do. The click
 * handlers and LateUpdate ask the camera the same Can... questions, so a button's look and its
 * effect follow the same limits.
 */
#include "Scripts/Gameplay/ZoomButtons.h"

#include "Scripts/CameraDrag.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {
// Only the icon's alpha changes, its colour stays; a missing button or icon is skipped.
void Show(Button* button, Image* icon, bool usable, float greyedAlpha) {
  if (button) button->SetInteractable(usable);
  if (icon) icon->SetColor(icon->color().WithAlpha(usable ? 1.0f : greyedAlpha));
}
}  // namespace

void ZoomButtons::Start() {
  Ref<ZoomButtons> self(this);
  if (zoomIn)
    zoomIn->onClick.AddListener([self] {
      if (self) self->ZoomIn();
    });
  if (zoomOut)
    zoomOut->onClick.AddListener([self] {
      if (self) self->ZoomOut();
    });
  if (wholePicture)
    wholePicture->onClick.AddListener([self] {
      if (self) self->ShowWholePicture();
    });
  // Sets the buttons' state at once, so they do not start out with the look they had in the scene.
  LateUpdate();
}

void ZoomButtons::ZoomIn() {
  if (CameraDrag* c = camera.get(); c && c->CanZoomIn()) c->ZoomBy(step);
}

void ZoomButtons::ZoomOut() {
  // The inverse factor undoes one ZoomIn, limits aside: 0.7 becomes about 1.43. The test on step
  // prevents a division by zero.
  if (CameraDrag* c = camera.get(); c && c->CanZoomOut() && step > 0) c->ZoomBy(1.0f / step);
}

void ZoomButtons::ShowWholePicture() {
  if (CameraDrag* c = camera.get(); c && c->CanShowWholePicture()) c->ShowWholePicture();
}

void ZoomButtons::LateUpdate() {
  // After the camera's own step, so the buttons show this frame's view.
  CameraDrag* c = camera.get();
  Show(zoomIn.get(), zoomInIcon.get(), c && c->CanZoomIn(), greyedAlpha);
  Show(zoomOut.get(), zoomOutIcon.get(), c && c->CanZoomOut(), greyedAlpha);
  Show(wholePicture.get(), wholePictureIcon.get(), c && c->CanShowWholePicture(), greyedAlpha);
}
