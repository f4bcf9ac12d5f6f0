/*
 * Lets a grown-up step through stored choices and see the current values as text. Open reads the
 * settings afresh and fills the rows before the page becomes visible. Step changes one choice in
 * settings_, saves and redraws the rows, so what is on screen matches what was stored.
 */
#include "Scripts/Menues/ParentsCorner.h"

#include "Scripts/Managers/LanguageManager.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Falls back to the key itself when there is no language manager, so the rows still show
// something.
std::string Tr(const char* key) {
  LanguageManager* lm = LanguageManager::Instance.get();
  return lm ? lm->GetText(key) : std::string(key);
}
std::string OnOff(bool on) { return Tr(on ? "Parents_On" : "Parents_Off"); }
}  // namespace

void ParentsCorner::Open() {
  settings_ = ParentSettings::Load();
  Refresh();
  if (GameObject* c = container.get()) c->SetActive(true);
}

void ParentsCorner::Close() {
  if (GameObject* c = container.get()) c->SetActive(false);
}

void ParentsCorner::Step(Row row) {
  switch (row) {
    case Row::Motion: settings_.reducedMotion = !settings_.reducedMotion; break;
    case Row::LeftHanded: settings_.leftHanded = !settings_.leftHanded; break;
    case Row::Voices: settings_.voicesOn = !settings_.voicesOn; break;
    case Row::HintDelay:
      settings_.hintDelaySeconds = ParentSettings::Next(ParentSettings::kHintDelays, settings_.hintDelaySeconds);
      break;
    case Row::Objects:
      settings_.objectsPerLevel = ParentSettings::Next(ParentSettings::kObjectCounts, settings_.objectsPerLevel);
      break;
  }
  // Saving happens on each tap; Close stores nothing.
  settings_.Save();
  Refresh();
}

std::string ParentsCorner::ValueText(Row row, const ParentSettings& s) {
  switch (row) {
    case Row::Motion: return OnOff(s.reducedMotion);
    case Row::LeftHanded: return OnOff(s.leftHanded);
    case Row::Voices: return OnOff(s.voicesOn);
    case Row::HintDelay:
      // A delay of zero or less reads as off; a delay of 20 is put into the translated pattern.
      return s.hintDelaySeconds > 0 ? Format(Tr("Parents_Seconds"), s.hintDelaySeconds) : Tr("Parents_Off");
    case Row::Objects: return s.objectsPerLevel > 0 ? std::to_string(s.objectsPerLevel) : Tr("Parents_All");
  }
  return {};
}

void ParentsCorner::Refresh() {
  // The row number both indexes values and is cast to Row, so the array, kRows and the enum must
  // keep the same order and length.
  for (int i = 0; i < kRows; ++i)
    if (Text* t = values[static_cast<size_t>(i)].get()) t->SetText(ValueText(static_cast<Row>(i), settings_));
}
