// placeholder until the batching tests land
