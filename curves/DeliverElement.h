// How a point or series walk hands on each element: to the callback, whose
// 0 stops the walk, or, without one, counted.
#pragma once

// False when the callback asked the walk to stop; `result` holds what the
// walk answers so far.
template <class Callback, class Element, class Result>
bool DeliverElement(Callback callback, Element* element, void* context, Result* result) {
  if (!callback) {
    ++*result;
    return true;
  }
  *result = static_cast<Result>(callback(element, context));
  return *result != 0;
}
