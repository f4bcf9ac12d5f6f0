/*
 * Update passes the stored operation's progress to Set each frame while the container is active,
 * and Set fills the bar and releases the scene.
 */
#include "Scripts/LoadBar.h"

#include "engine/ui/Image.h"

void LoadBar::Show() {
  if (container) container->SetActive(true);
}

void LoadBar::Hide() {
  if (container) container->SetActive(false);
}

void LoadBar::Set(std::shared_ptr<engine::AsyncOperation> op) {
  // A null operation leaves the bar and any earlier load untouched.
  if (!op) return;
  op->allowSceneActivation = false;
  operation = std::move(op);
  Show();
}

void LoadBar::Set(float percent) {
  if (maskImage) maskImage->SetFillAmount(percent);
  if (percent >= 0.9f && operation) operation->allowSceneActivation = true;
  if (percent == 1.0f) Hide();
}

void LoadBar::Update() {
  if (container && container->activeInHierarchy() && operation) Set(operation->progress());
}
