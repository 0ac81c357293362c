#include "command/dos_environment.hpp"

// Placeholder: filled in with the command processor.
