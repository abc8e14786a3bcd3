// replaced as the runtime lands
