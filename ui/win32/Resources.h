#pragma once
// Resource ids of the executable, shared by zorkubik.rc and the code.

#define ZK_ICON 1
#define ZK_PICTURE_SPLASH 101
#define ZK_PICTURE_HELP 102
#define ZK_PICTURE_PHOTO1 111
#define ZK_PICTURE_PHOTO6 116
#define ZK_PICTURE_PHOTO7 117
