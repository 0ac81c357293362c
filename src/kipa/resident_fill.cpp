// placeholder until kipa init lands
