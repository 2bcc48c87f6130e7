// Placeholder: runs rcmd.bat for the wrapper.
#pragma once
