-- wrk: score reports by players of the filled table, each with a fresh idempotency key and a
-- little more than the player's last, as a real game would send. Each wrk thread reports for its
-- own share of the players, so a player's scores only rise.
local tokens = {}
for line in io.lines(os.getenv("ZS_TOKENS")) do tokens[#tokens + 1] = line end
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("tid", threads)
end
local n = 0
local scores = {}
function request()
  n = n + 1
  local i = (math.random(#tokens / 4) - 1) * 4 + (tid - 1) % 4 + 1
  local token = tokens[i]
  -- A new run starts above the last one's scores, but by less than the games since could earn.
  scores[i] = (scores[i] or 1000000000 + (os.time() - 1790000000) * 300) + 7
  local body = string.format('{"score":%d,"idempotency_key":"bench-%d-%d-%d"}', scores[i], tid, n, os.time())
  return wrk.format("POST", "/v1/leaderboards/CgkIzb7Kq1EQAhAB/scores",
    { ["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json" }, body)
end
