#pragma once

#include <string>

// The game service's transport in a browser: the page's fetch(), answered through a promise
// that hands the answer back to the frame loop. No redirect is followed and no cookie sent.
namespace plat::web {

// Makes fetch the transport of every game-service client from now on.
void UseFetch();

// The page's own server, when it serves the game service too (web/pre.js asks it once at
// load); empty otherwise, or while that answer has not come.
std::string PageGamesServer();

}  // namespace plat::web
