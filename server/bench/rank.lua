-- wrk: a player's rank among all (the table filled by zs_fill), with no list around it.
local tokens = {}
for line in io.lines(os.getenv("ZS_TOKENS")) do tokens[#tokens + 1] = line end
function request()
  local token = tokens[math.random(#tokens)]
  return wrk.format("GET", "/v1/leaderboards/CgkIzb7Kq1EQAhAB?top=1&around=0", { ["Authorization"] = "Bearer " .. token })
end
