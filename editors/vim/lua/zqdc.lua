-- Starts zqdc-lsp for zqdc's MML buffers, in Neovim 0.7 and later: one
-- server for every buffer. Put editors/vim on 'runtimepath' and call
--   require('zqdc').setup({ cmd = { 'zqdc-lsp' } })
local M = {}

function M.setup(options)
  options = options or {}
  local client
  vim.api.nvim_create_autocmd('FileType', {
    pattern = 'zqdmml',
    callback = function(event)
      if not client or vim.lsp.client_is_stopped(client) then
        client = vim.lsp.start_client({
          name = 'zqdc-lsp',
          cmd = options.cmd or { 'zqdc-lsp' },
          root_dir = vim.fn.getcwd(),
        })
      end
      if client then vim.lsp.buf_attach_client(event.buf, client) end
    end,
  })
end

return M
