#pragma once

// The game service's transport on Android: Java's HttpURLConnection (HttpsURLConnection for
// https://) on threads of GamesHttp.java's own, reached through JNI; answers come back through
// its native answered() and wait for the frame loop.
namespace plat::sdl {

// Makes it the transport of every game-service client from now on (Android only; elsewhere
// nothing).
void UseAndroidHttp();

}  // namespace plat::sdl
