#pragma once
// Registers every operation of the progress store (UserData) and of the configuration service
// (GameConfig) that takes plain arguments with the driver's "call" verb, as "UserData.AddGold",
// "ZK_Config.OnNumConversions" and so on. Call once at start-up; calling again changes nothing.
void RegisterConfigCalls();
