-- Neovim as a user sets it up: the server started for a RoboBASIC program,
-- its diagnostics and a hover written to a file for the test to read.
-- Written for Neovim 0.7 on (vim.lsp.start_client and buf_attach_client).
local program = os.getenv("TAMSA_PROGRAM")
local out = os.getenv("TAMSA_OUT")
local lines = {}

vim.cmd("edit " .. vim.fn.fnameescape(os.getenv("TAMSA_FILE")))
local buf = vim.api.nvim_get_current_buf()
local client_id = vim.lsp.start_client({
  name = "tamsareferences",
  cmd = { program, "--lsp" },
  root_dir = vim.fn.getcwd(),
})
vim.lsp.buf_attach_client(buf, client_id)
vim.wait(20000, function() return #vim.diagnostic.get(buf) > 0 end, 50)
for _, d in ipairs(vim.diagnostic.get(buf)) do
  table.insert(lines, string.format("diagnostic %d:%d-%d %d %s", d.lnum + 1, d.col + 1,
    d.end_col + 1, d.severity, d.message))
end

local client = vim.lsp.get_client_by_id(client_id)
-- MOVE on line 15.
local params = { textDocument = { uri = vim.uri_from_bufnr(buf) },
                 position = { line = 14, character = 2 } }
local answer = client.request_sync("textDocument/hover", params, 10000, buf)
if answer and answer.result then
  local text = answer.result.contents.value:gsub("\n", " ")
  table.insert(lines, "hover " .. text)
end
-- The Japanese label 前進 after GOSUB on line 10.
params.position = { line = 9, character = 22 }
answer = client.request_sync("textDocument/definition", params, 10000, buf)
if answer and answer.result then
  local place = answer.result[1] or answer.result
  table.insert(lines, string.format("definition %d", place.range.start.line + 1))
end

vim.fn.writefile(lines, out)
client.stop()
vim.wait(5000, function() return client.is_stopped() end, 50)
vim.cmd("qa!")
