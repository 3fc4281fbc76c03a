-- wrk: a player's rank among all (the table filled by zs_fill), by default with no list around it.
local query = os.getenv("ZS_RANK_QUERY") or "?top=1&around=0"
local tokens = {}
for line in io.lines(os.getenv("ZS_TOKENS")) do tokens[#tokens + 1] = line end
function request()
  local token = tokens[math.random(#tokens)]
  return wrk.format("GET", "/v1/leaderboards/CgkIzb7Kq1EQAhAB" .. query, { ["Authorization"] = "Bearer " .. token })
end
