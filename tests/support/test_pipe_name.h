#pragma once
// The program's default pipe name, on which the tests' servers (ScriptedPipeServer, the simulated
// server) listen unless a test names another one.
inline constexpr const char* kTestPipeName = "\\PIPE\\TARVIK.CMD";
