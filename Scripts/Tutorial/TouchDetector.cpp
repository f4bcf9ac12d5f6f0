/*
 * Turns each pointer press on the element into an OnTouch event.
 */
#include "Scripts/Tutorial/TouchDetector.h"

void TouchDetector::OnPointerDown(engine::PointerEventData&) { OnTouch.Invoke(); }
