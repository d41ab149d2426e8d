// This copy's place among the running copies of the program.
#pragma once

#include "win/user.h"
#include "win/user/Instances.h"

constexpr const char* kInstanceRegistryName = "qdravimo";

// This copy's registration; null before the frame exists or without a registry.
win::instances::Registration* AppInstanceRegistration();
// Joins when the frame is made; tells other copies the active document's title.
void JoinInstanceRegistry(HWND frame);
void PublishActiveDocument();
// Answers a request of another copy to bring the frame to the front.
void ServeRaiseRequest();
void LeaveInstanceRegistry();
